// The road texture times its light map, the light map's alpha as the glint's strength.
precision mediump float;
uniform sampler2D texture;
uniform sampler2D lightmap;
varying mediump vec2 vUV;
varying mediump vec2 vLightUV;
varying lowp vec4 vColor;
void main(void)
{
    vec4 base = texture2D(texture, vUV) * vColor;
    vec4 light = texture2D(lightmap, vLightUV);
    gl_FragColor = vec4(base.rgb * light.rgb + vec3(light.a * 0.25), base.a);
}
