package vantor.android.messaging;

import java.util.Map;

public final class SendCustomRequestAcknowledgmentCommand extends SendAcknowledgmentCommand<SendCustomRequestAcknowledgmentCommand, CustomRequestAcknowledgment, CustomRequestMessage> {
    public SendCustomRequestAcknowledgmentCommand(CustomRequestMessage message, String acknowledgmentType) {
        super(message, acknowledgmentType);
    }

    @Override
    protected CustomRequestAcknowledgment build(Map<String, Object> json, CustomRequestMessage message) {
        return new CustomRequestAcknowledgment(json, message);
    }
}
