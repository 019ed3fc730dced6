// The base texture blended toward the sphere-map reflection by at least minReflection.
precision mediump float;
uniform sampler2D texture;
uniform sampler2D reflection;
uniform float minReflection;
varying mediump vec2 vUV;
varying mediump vec2 vSphereUV;
varying lowp vec4 vColor;
void main(void)
{
    vec4 base = texture2D(texture, vUV) * vColor;
    vec3 mirrored = texture2D(reflection, vSphereUV).rgb;
    gl_FragColor = vec4(mix(base.rgb, mirrored, 1.0 - minReflection), base.a);
}
