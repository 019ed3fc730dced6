// A soft round puff, thickest in the middle and gone at the quad's rim, so that smoke and
// dust thin out and the road shows through them; tinted by the material's colour.
precision mediump float;
uniform lowp vec4 diffusecolor;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
void main(void)
{
    float r = length(vUV * 2.0 - 1.0);
    float puff = 1.0 - smoothstep(0.15, 1.0, r);
    vec4 c = vColor * diffusecolor;
    gl_FragColor = vec4(c.rgb, c.a * puff * 0.22);
}
