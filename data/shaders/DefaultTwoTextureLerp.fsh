// From the first texture to the second by the vertex colour's alpha.
precision mediump float;
uniform sampler2D texture0;
uniform sampler2D texture1;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    gl_FragColor = vec4(mix(texture2D(texture0, vUV), texture2D(texture1, vUV), vColor.a).rgb, 1.0);
}
