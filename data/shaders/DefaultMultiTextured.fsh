// Both textures and the vertex colour multiplied.
precision mediump float;
uniform sampler2D texture0;
uniform sampler2D texture1;
varying mediump vec2 vUV0;
varying mediump vec2 vUV1;
varying lowp vec4 vColor;
void main(void)
{
    gl_FragColor = texture2D(texture0, vUV0) * texture2D(texture1, vUV1) * vColor;
}
