precision mediump float;
uniform samplerCube texture;
varying highp vec3 vDirection;
varying lowp vec4 vColor;
void main(void)
{
    gl_FragColor = textureCube(texture, vDirection) * vColor;
}
