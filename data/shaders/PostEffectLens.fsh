// The target seen through a lens: the sphere's normal map bends the lookup.
precision mediump float;
uniform sampler2D DiffuseMap;
uniform sampler2D texture1;
uniform float scale;
uniform float uvScale;
uniform float offsetX;
uniform float offsetY;
varying mediump vec2 vUV;
void main(void)
{
    vec2 normal = texture2D(texture1, vUV * uvScale + vec2(offsetX, offsetY)).xy * 2.0 - 1.0;
    gl_FragColor = texture2D(DiffuseMap, vUV + normal * scale);
}
