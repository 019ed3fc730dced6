// The sun and its flare quads, already facing the camera in world space.
attribute highp vec3 position;
attribute mediump vec2 texcoord;
attribute lowp vec4 color;
uniform highp mat4 modelviewprojection;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    vUV = texcoord;
    vColor = color;
    gl_Position = modelviewprojection * vec4(position, 1.0);
}
