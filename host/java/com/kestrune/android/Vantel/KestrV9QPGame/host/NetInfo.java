package com.kestrune.android.Vantel.KestrV9QPGame.host;

import java.io.IOException;
import java.net.Inet4Address;
import java.net.InetAddress;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.Collections;

/** The host's network identity, in the forms the Android calls give them. */
public final class NetInfo {
    private NetInfo() {}

    /**
     * The IPv4 address of the first interface that is up and not a loopback, packed as
     * Android's WifiInfo.getIpAddress packs it (first byte in the lowest bits); 0 for none.
     */
    public static int wifiAddress() {
        try {
            for (NetworkInterface nif : Collections.list(NetworkInterface.getNetworkInterfaces())) {
                if (!nif.isUp() || nif.isLoopback() || nif.isVirtual()) continue;
                for (InetAddress a : Collections.list(nif.getInetAddresses())) {
                    if (!(a instanceof Inet4Address)) continue;
                    byte[] b = a.getAddress();
                    return (b[0] & 0xff) | (b[1] & 0xff) << 8 | (b[2] & 0xff) << 16 | (b[3] & 0xff) << 24;
                }
            }
        } catch (SocketException e) {
            return 0;
        }
        return 0;
    }

    public static boolean wifiEnabled() {
        return wifiAddress() != 0;
    }

    /** The kernel's host name, without a name-service lookup. */
    public static String hostName() {
        try {
            String name = new String(Files.readAllBytes(Paths.get("/proc/sys/kernel/hostname")),
                    StandardCharsets.UTF_8).trim();
            if (!name.isEmpty()) return name;
        } catch (IOException | SecurityException e) {
            // fall through to the Java lookup
        }
        try {
            return InetAddress.getLocalHost().getHostName();
        } catch (IOException e) {
            return "localhost";
        }
    }
}
