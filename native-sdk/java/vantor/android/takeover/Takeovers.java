package vantor.android.takeover;

import vantor.android.service.ClientService;

/** Whether takeovers are available for an event name. */
public final class Takeovers {
    private Takeovers() {}

    public static TakeoverAvailability checkAvailability(String event) { return ClientService.get().checkAvailability(event); }
}
