package vantor.android.messaging;

import java.util.Map;

public final class SendCommunityActivityAcknowledgmentCommand extends SendAcknowledgmentCommand<SendCommunityActivityAcknowledgmentCommand, CommunityActivityAcknowledgment, CommunityActivityMessage> {
    public SendCommunityActivityAcknowledgmentCommand(CommunityActivityMessage message, String acknowledgmentType) {
        super(message, acknowledgmentType);
    }

    @Override
    protected CommunityActivityAcknowledgment build(Map<String, Object> json, CommunityActivityMessage message) {
        return new CommunityActivityAcknowledgment(json, message);
    }
}
