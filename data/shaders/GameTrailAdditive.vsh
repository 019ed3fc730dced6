// Trails drawn additively: texture coordinates and the vertex colour, interpolated.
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
