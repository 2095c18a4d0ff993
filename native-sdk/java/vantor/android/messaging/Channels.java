package vantor.android.messaging;

public final class Channels {
    private Channels() {}

    public static FindChannelsCommand find() {
        return new FindChannelsCommand();
    }
}
