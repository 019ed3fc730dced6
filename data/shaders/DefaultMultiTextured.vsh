// Unlit, two textures with their own coordinates.
attribute highp vec3 position;
attribute mediump vec2 texcoord0;
attribute mediump vec2 texcoord1;
attribute lowp vec4 color;
uniform highp mat4 modelviewprojection;
varying mediump vec2 vUV0;
varying mediump vec2 vUV1;
varying lowp vec4 vColor;
void main(void)
{
    vUV0 = texcoord0;
    vUV1 = texcoord1;
    vColor = color;
    gl_Position = modelviewprojection * vec4(position, 1.0);
}
