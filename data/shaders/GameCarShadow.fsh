// Half-transparent black.
precision mediump float;
void main(void)
{
    gl_FragColor = vec4(0.0, 0.0, 0.0, 0.5);
}
