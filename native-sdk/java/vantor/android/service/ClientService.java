package vantor.android.service;

import vantor.android.DeviceIdentifier;
import vantor.android.takeover.TakeoverAvailability;

/** The client's side of the service: its state, the device's identifiers, takeovers and the app store. */
public interface ClientService {
    static ClientService get() {
        return Services.get(ClientService.class);
    }

    /** The client's readiness, age rating and privacy preferences; they keep what the application sets. */
    ClientState client();

    AppStoreState appStore();

    /** The identifier of that type (by the numbers of DeviceIdentifier.Type); an unknown one is empty. */
    DeviceIdentifier deviceId(int type);

    TakeoverAvailability checkAvailability(String event);

    /** The application sends the user to the app store (for a newer version). */
    void openAppStore();
}
