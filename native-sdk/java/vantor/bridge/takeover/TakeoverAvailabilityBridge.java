package vantor.bridge.takeover;

import vantor.android.takeover.TakeoverAvailability;
import vantor.bridgehelper.ObjectManager;

public final class TakeoverAvailabilityBridge {
    private TakeoverAvailabilityBridge() {}

    private static TakeoverAvailability of(long id) {
        return ObjectManager.get(id, TakeoverAvailability.class);
    }

    public static String getEvent___String(long id) { return of(id).getEvent(); }
    public static int getAvailableCount___int(long id) { return of(id).getAvailableCount(); }
    public static boolean isPrecise___boolean(long id) { return of(id).isPrecise(); }
}
