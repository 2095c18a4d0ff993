package vantor.android.messaging;

import vantor.android.App;

public final class ChannelSource extends BaseAddress implements SourceAddress {
    private final Channel channel;

    public ChannelSource(Channel channel) {
        this(channel, "", null);
    }

    public ChannelSource(Channel channel, String installId, App app) {
        super(AddressTypes.CHANNEL, installId, app);
        this.channel = channel;
    }

    public Channel getChannel() { return channel; }

    public ChannelSource setApp(App app) {
        app(app);
        return this;
    }

    @Override
    public String id() { return channel == null ? "" : channel.getChannelId(); }
}
