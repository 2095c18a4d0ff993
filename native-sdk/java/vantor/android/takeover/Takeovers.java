package vantor.android.takeover;

import vantor.emulator.Emulator;

/** Whether takeovers are available for an event name. */
public final class Takeovers {
    private Takeovers() {}

    public static TakeoverAvailability checkAvailability(String event) { return Emulator.get().checkAvailability(event); }
}
