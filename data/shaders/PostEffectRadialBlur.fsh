// The target smeared toward a centre: eight samples along the line to it, the farther
// ones by more as scale grows.
precision mediump float;
uniform sampler2D texture0;
uniform float center_x;
uniform float center_y;
uniform float scale;
varying mediump vec2 vUV;
void main(void)
{
    vec2 toCentre = vec2(center_x, center_y) - vUV;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 8; ++i)
        sum += texture2D(texture0, vUV + toCentre * (scale * float(i) / 8.0));
    gl_FragColor = sum / 8.0;
}
