// The map where the mask lets it through.
precision mediump float;
uniform sampler2D diffusesampler;
uniform sampler2D masksampler;
varying mediump vec2 vMapUV;
varying mediump vec2 vMaskUV;
void main(void)
{
    vec4 map = texture2D(diffusesampler, vMapUV);
    gl_FragColor = vec4(map.rgb, map.a * texture2D(masksampler, vMaskUV).a);
}
