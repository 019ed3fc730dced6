// Shadow volumes: positions only; the stencil buffer takes the result, colour writes are off.
attribute highp vec3 position;
uniform highp mat4 modelviewprojection;
void main(void)
{
    gl_Position = modelviewprojection * vec4(position, 1.0);
}
