// The car's shadow laid on the road: the material's colour, darkest under the middle of the
// car and fading out towards the quad's edges.
precision mediump float;
uniform lowp vec4 diffusecolor;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    vec2 d = abs(vUV * 2.0 - 1.0);
    float soft = (1.0 - smoothstep(0.55, 1.0, d.x)) * (1.0 - smoothstep(0.7, 1.0, d.y));
    vec4 c = vColor * diffusecolor;
    gl_FragColor = vec4(c.rgb, c.a * soft * 0.5);
}
