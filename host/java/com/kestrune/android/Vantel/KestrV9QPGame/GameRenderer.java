package com.kestrune.android.Vantel.KestrV9QPGame;

import com.kestrune.android.Vantel.KestrV9QPGame.host.HostServices;

/**
 * The surface's renderer; its natives run on the render thread, which owns the OpenGL
 * context. It also keeps the soft keyboard's state for the library.
 */
public class GameRenderer {
    public static native void nativeInit(int width, int height, int language);
    public native void nativeResize(int width, int height);
    public native void nativeRender();
    public native void nativeDestroy();
    public native void onKeyboardFinish();

    private static final Object keyboardLock = new Object();
    private static boolean keyboardVisible;
    private static int keyboardMode;
    private static int keyboardMaxLength = 20;
    private static String keyboardText = "";

    public static byte[] getKeyboardText() {
        HostServices.record("getKeyboardText");
        synchronized (keyboardLock) {
            return HostServices.utf8(keyboardText);
        }
    }

    /** mode 0 hides the keyboard; any other mode shows it with the given start text. */
    public static void setKeyboard(int mode, String text, int maxLength) {
        HostServices.record("setKeyboard");
        synchronized (keyboardLock) {
            keyboardMode = mode;
            keyboardVisible = mode != 0;
            keyboardMaxLength = maxLength > 0 ? maxLength : 20;
            if (mode != 0) keyboardText = clip(text != null ? text : "");
        }
    }

    public static int isKeyboardVisible() {
        HostServices.record("isKeyboardVisible");
        synchronized (keyboardLock) {
            return keyboardVisible ? 1 : 0;
        }
    }

    public static void swapEGLBuffers() {
        HostServices.record("swapEGLBuffers");
        HostServices.swapFromLibrary();
    }

    /** The user typed text and closed the keyboard; the host then calls onKeyboardFinish. */
    public static void finishTyping(String text) {
        synchronized (keyboardLock) {
            keyboardText = clip(text);
            keyboardVisible = false;
        }
    }

    public static int keyboardMode() {
        synchronized (keyboardLock) {
            return keyboardMode;
        }
    }

    private static String clip(String text) {
        return text.length() > keyboardMaxLength ? text.substring(0, keyboardMaxLength) : text;
    }
}
