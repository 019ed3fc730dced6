package com.kestrune.android.Vantel.KestrV9QPGame.QZUtils;

import com.kestrune.android.Vantel.KestrV9QPGame.host.HostServices;
import com.kestrune.android.Vantel.KestrV9QPGame.host.NetInfo;

/**
 * Device identity. This host has no telephony: IMEI, operator and line number are empty.
 */
public class Device {
    public static native void nativeInit();

    private static volatile int uniqueCode;

    /** IMEI. */
    public static byte[] a() { HostServices.record("Device.a"); return new byte[0]; }
    /** Operator name. */
    public static byte[] b() { HostServices.record("Device.b"); return new byte[0]; }
    /** Line number. */
    public static byte[] c() { HostServices.record("Device.c"); return new byte[0]; }
    /** Game version. */
    public static byte[] d() { HostServices.record("Device.d"); return HostServices.utf8(HostServices.version()); }

    public static boolean IsWifiEnable() {
        HostServices.record("Device.IsWifiEnable");
        return NetInfo.wifiEnabled();
    }

    public static byte[] getHostName() {
        HostServices.record("Device.getHostName");
        return HostServices.utf8(NetInfo.hostName());
    }

    /** Sets the unique code. */
    public static void e(int code) { HostServices.record("Device.e"); uniqueCode = code; }

    /** User agent. */
    public static byte[] f() {
        HostServices.record("Device.f");
        return HostServices.utf8("KestrV9Q/" + HostServices.version() + " (" + System.getProperty("os.name")
                + " " + System.getProperty("os.version") + "; " + System.getProperty("os.arch") + ")");
    }

    public static int uniqueCode() { return uniqueCode; }
}
