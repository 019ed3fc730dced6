// (texture + diffuse colour) x vertex colour: an alpha texture comes with a white diffuse
// colour of alpha 0, so its coverage scales the vertex colour; a colour texture with none.
precision mediump float;
uniform sampler2D texture;
uniform lowp vec4 diffusecolor;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    gl_FragColor = (texture2D(texture, vUV) + diffusecolor) * vColor;
}
