// A glowing round spot for flames and sparks, added to the frame: a bright core fading to
// nothing at the quad's rim, in the material's colour.
precision mediump float;
uniform lowp vec4 diffusecolor;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    float r = length(vUV * 2.0 - 1.0);
    float glow = 1.0 - smoothstep(0.0, 1.0, r);
    vec4 c = vColor * diffusecolor;
    gl_FragColor = vec4(c.rgb, c.a * glow * glow);
}
