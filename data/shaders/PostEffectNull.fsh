// The target as it is.
precision mediump float;
uniform sampler2D texture0;
varying mediump vec2 vUV;
void main(void)
{
    gl_FragColor = texture2D(texture0, vUV);
}
