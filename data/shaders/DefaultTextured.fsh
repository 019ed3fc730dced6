// The texture's colour times the vertex colour; the alpha is the vertex colour's alone.
precision mediump float;
uniform sampler2D texture;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    gl_FragColor = vec4(texture2D(texture, vUV).rgb, 1.0) * vColor;
}
