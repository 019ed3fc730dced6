// A full-screen pass: the target's texture coordinates through the effect's texture matrix.
attribute highp vec3 position;
attribute mediump vec2 texcoord;
uniform highp mat4 modelviewprojection;
uniform highp mat4 texturematrix0;
varying mediump vec2 vUV;
void main(void)
{
    vUV = (texturematrix0 * vec4(texcoord, 0.0, 1.0)).xy;
    gl_Position = modelviewprojection * vec4(position, 1.0);
}
