// The minimap quad: the map through its matrix, the mask on the quad's own coordinates.
attribute highp vec3 position;
attribute mediump vec2 texcoord;
attribute mediump vec2 texcoord1;
uniform highp mat4 modelviewprojection;
uniform highp mat4 difmatrix;
varying mediump vec2 vMapUV;
varying mediump vec2 vMaskUV;
void main(void)
{
    // A texture transform keeps its translation in the third column: (u, v, 1).
    vMapUV = (difmatrix * vec4(texcoord, 1.0, 1.0)).xy;
    vMaskUV = texcoord1;
    gl_Position = modelviewprojection * vec4(position, 1.0);
}
