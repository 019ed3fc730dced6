package com.kestrune.android.Vantel.KestrV9QPGame;

import com.kestrune.android.Vantel.KestrV9QPGame.host.HostServices;
import com.kestrune.android.Vantel.KestrV9QPGame.host.NetInfo;

/**
 * The activity: forwards input and sensors to the library and answers its device,
 * network and browser queries with the values of this host.
 */
public class QZGame {
    public static native void nativeInit();
    public static native void nativeAccelerometer(float x, float y, float z);
    public static native void nativeOrientation(float x, float y, float z);
    public static native int nativeCanInterrupt();
    public static native void nativeTouchPressed(int x, int y, int pointerId);
    public static native void nativeTouchMoved(int x, int y, int pointerId);
    public static native void nativeTouchReleased(int x, int y, int pointerId);
    public static native void nativeSetOnKeyDown(int keyCode);
    public static native void nativeSetOnKeyUp(int keyCode);

    public static void sendAppToBackground() {
        HostServices.record("sendAppToBackground");
        HostServices.requestBackground();
    }

    public static void Exit() {
        HostServices.record("Exit");
        HostServices.requestExit();
    }

    public static int IsWifiEnabled() {
        HostServices.record("IsWifiEnabled");
        return NetInfo.wifiEnabled() ? 1 : 0;
    }

    public static int IsInternetAvaliable() {
        HostServices.record("IsInternetAvaliable");
        return NetInfo.wifiEnabled() ? 1 : 0;
    }

    /** No other application plays music on this host. */
    public static int isExternalMusicActive() {
        HostServices.record("isExternalMusicActive");
        return 0;
    }

    /** The host's Java runtime is far newer than Android 2.2. */
    public static int IsFirmwareBefore22() {
        HostServices.record("IsFirmwareBefore22");
        return 0;
    }

    public static void launchGetGames() {
        HostServices.record("launchGetGames");
        HostServices.log("launchGetGames: no game store on this host");
    }

    public static void OpenBrowser(String url) {
        HostServices.record("OpenBrowser");
        HostServices.setLastUrl(url);
        HostServices.log("OpenBrowser " + url);
    }

    public static byte[] getVersion() {
        HostServices.record("getVersion");
        return HostServices.utf8(HostServices.version());
    }

    public static byte[] getHostName() {
        HostServices.record("getHostName");
        return HostServices.utf8(NetInfo.hostName());
    }

    public static void OpenVexna(int value) {
        HostServices.record("OpenVexna");
        HostServices.log("OpenVexna " + value + ": no community screen on this host");
    }

    public static void NotifyTrophy(int trophy) {
        HostServices.record("NotifyTrophy");
        HostServices.addTrophy(trophy);
        HostServices.log("NotifyTrophy " + trophy);
    }

    public static void setSoundEnhacerActive(int value) {
        HostServices.record("setSoundEnhacerActive");
        HostServices.setSoundEnhancer(value);
    }

    public static int getWifiIP() {
        HostServices.record("getWifiIP");
        return HostServices.wifiIP();
    }

    public static void OpenQPX(int value) {
        HostServices.record("OpenQPX");
        HostServices.log("OpenQPX " + value + ": no promotion screen on this host");
    }

    /** The host offers no double option. */
    public static int IsDoubleOption() {
        HostServices.record("IsDoubleOption");
        return 0;
    }

    public static byte[] GetDoubleOptionText1() {
        HostServices.record("GetDoubleOptionText1");
        return new byte[0];
    }

    public static byte[] GetDoubleOptionText2() {
        HostServices.record("GetDoubleOptionText2");
        return new byte[0];
    }

    public static byte[] GetDoubleOptionText3() {
        HostServices.record("GetDoubleOptionText3");
        return new byte[0];
    }
}
