// A car mesh flattened onto the road: the world matrix carries the shadow projection.
attribute highp vec3 position;
uniform highp mat4 modelviewprojection;
void main(void)
{
    gl_Position = modelviewprojection * vec4(position, 1.0);
}
