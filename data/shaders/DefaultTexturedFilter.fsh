// The texture times the vertex colour, filtered by the material's colour.
precision mediump float;
uniform sampler2D texture;
uniform lowp vec4 diffusecolor;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    gl_FragColor = texture2D(texture, vUV) * vColor * diffusecolor;
}
