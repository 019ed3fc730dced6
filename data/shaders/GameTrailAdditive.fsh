// The streak's texture times the vertex colour; the blend adds it by its alpha, so a
// transparent end adds nothing.
precision mediump float;
uniform sampler2D texture;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    gl_FragColor = texture2D(texture, vUV) * vColor;
}
