// Unlit cube map: the object-space position is the look-up direction.
attribute highp vec3 position;
attribute lowp vec4 color;
uniform highp mat4 modelviewprojection;
varying highp vec3 vDirection;
varying lowp vec4 vColor;
void main(void)
{
    vDirection = position;
    vColor = color;
    gl_Position = modelviewprojection * vec4(position, 1.0);
}
