package vantor.android;

import vantor.android.service.ClientService;

/** The device's identifiers, as configured ("deviceIds"); an unconfigured one is empty. */
public final class DeviceIdentifiers {
    private DeviceIdentifiers() {}

    private static DeviceIdentifier id(int type) { return ClientService.get().deviceId(type); }

    public static DeviceIdentifier getInstallationId() { return id(0); }
    public static DeviceIdentifier getTelephonyDeviceId() { return id(1); }
    public static DeviceIdentifier getOdin1() { return id(2); }
    public static DeviceIdentifier getOpenUdid() { return id(3); }
    public static DeviceIdentifier getAndroidId() { return id(4); }
    public static DeviceIdentifier getAdvertisingId() { return id(5); }
    public static DeviceIdentifier getMacAddress() { return id(6); }
    public static DeviceIdentifier getSerialNo() { return id(7); }
}
