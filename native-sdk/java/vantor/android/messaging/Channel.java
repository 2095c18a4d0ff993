package vantor.android.messaging;

/** A named message channel. */
public final class Channel {
    private final String channelId;
    private final String name;

    public Channel(String channelId, String name) {
        this.channelId = channelId;
        this.name = name;
    }

    public String getChannelId() { return channelId; }
    public String getName() { return name; }
    public SubscribeChannelCommand subscribe() { return new SubscribeChannelCommand(this); }
    public UnsubscribeChannelCommand unsubscribe() { return new UnsubscribeChannelCommand(this); }

    @Override
    public boolean equals(Object o) {
        return o instanceof Channel && ((Channel) o).channelId.equals(channelId);
    }

    @Override
    public int hashCode() { return channelId.hashCode(); }
}
