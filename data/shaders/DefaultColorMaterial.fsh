// The vertex colour tinted by the material's colour.
precision mediump float;
uniform lowp vec4 diffusecolor;
varying lowp vec4 vColor;
void main(void)
{
    gl_FragColor = vColor * diffusecolor;
}
