// A reflection looked up in a sphere map by the view-space normal, over the base texture.
attribute highp vec3 position;
attribute mediump vec3 normal;
attribute mediump vec2 texcoord;
attribute lowp vec4 color;
uniform highp mat4 modelviewprojection;
uniform highp mat4 modelview;
varying mediump vec2 vUV;
varying mediump vec2 vSphereUV;
varying lowp vec4 vColor;
void main(void)
{
    mediump vec3 n = normalize((modelview * vec4(normal, 0.0)).xyz);
    vSphereUV = n.xy * 0.5 + 0.5;
    vUV = texcoord;
    vColor = color;
    gl_Position = modelviewprojection * vec4(position, 1.0);
}
