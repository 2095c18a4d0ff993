package vantor.android.messaging;

import vantor.android.Command;
import vantor.android.service.Services;

public final class SubscribeChannelCommand extends Command<SubscribeChannelCommand> {
    private final Channel channel;

    public SubscribeChannelCommand(Channel channel) {
        this.channel = channel;
    }

    public Channel getChannel() { return channel; }

    @Override
    public void validate() {
        Services.validate(this);
    }

    @Override
    public void execute() {
        Services.execute(this);
    }
}
