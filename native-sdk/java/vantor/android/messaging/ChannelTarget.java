package vantor.android.messaging;

import vantor.android.App;

public final class ChannelTarget extends BaseAddress implements SendableAddress {
    private final Channel channel;

    public ChannelTarget(Channel channel) {
        this(channel, "", null);
    }

    public ChannelTarget(Channel channel, String installId, App app) {
        super(AddressTypes.CHANNEL, installId, app);
        this.channel = channel;
    }

    public Channel getChannel() { return channel; }

    public ChannelTarget setApp(App app) {
        app(app);
        return this;
    }

    @Override
    public String id() { return channel == null ? "" : channel.getChannelId(); }
}
