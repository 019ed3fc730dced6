// A road with its light map (second texture coordinates) and a specular glint.
attribute highp vec3 position;
attribute mediump vec2 texcoord;
attribute mediump vec2 texcoord1;
attribute lowp vec4 color;
uniform highp mat4 modelviewprojection;
varying mediump vec2 vUV;
varying mediump vec2 vLightUV;
varying lowp vec4 vColor;
void main(void)
{
    vUV = texcoord;
    vLightUV = texcoord1;
    vColor = color;
    gl_Position = modelviewprojection * vec4(position, 1.0);
}
