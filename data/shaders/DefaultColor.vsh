// Unlit, untextured: each vertex's colour, interpolated.
attribute highp vec3 position;
attribute lowp vec4 color;
uniform highp mat4 modelviewprojection;
varying lowp vec4 vColor;
void main(void)
{
    vColor = color;
    gl_Position = modelviewprojection * vec4(position, 1.0);
}
