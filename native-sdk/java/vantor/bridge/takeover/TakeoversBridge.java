package vantor.bridge.takeover;

import vantor.bridgehelper.ObjectManager;
import vantor.emulator.Emulator;

public final class TakeoversBridge {
    private TakeoversBridge() {}

    public static String checkAvailability___TakeoverAvailability_String(String event) {
        return ObjectManager.valueJson(Emulator.get().checkAvailability(event));
    }
}
