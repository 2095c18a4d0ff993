package vantor.android.messaging;

import vantor.android.Command;
import vantor.android.service.Services;

public final class UnsubscribeChannelCommand extends Command<UnsubscribeChannelCommand> {
    private final Channel channel;

    public UnsubscribeChannelCommand(Channel channel) {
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
