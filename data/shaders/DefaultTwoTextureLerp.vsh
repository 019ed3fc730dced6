// Two textures over one set of coordinates, positions already in clip space.
attribute highp vec3 position;
attribute mediump vec2 texcoord;
attribute lowp vec4 color;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    vUV = texcoord;
    vColor = color;
    gl_Position = vec4(position, 1.0);
}
