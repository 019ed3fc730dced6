// The texture times the vertex colour, alpha included.
precision mediump float;
uniform sampler2D texture;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    gl_FragColor = texture2D(texture, vUV) * vColor;
}
