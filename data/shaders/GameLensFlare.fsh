// A quarter of the flare atlas in the element's colour.
precision mediump float;
uniform sampler2D texture;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    gl_FragColor = texture2D(texture, vUV) * vColor;
}
