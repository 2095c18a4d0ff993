package vantor.android.messaging;

import java.util.Map;

public final class SendStatusAcknowledgmentCommand extends SendAcknowledgmentCommand<SendStatusAcknowledgmentCommand, StatusAcknowledgment, StatusMessage> {
    public SendStatusAcknowledgmentCommand(StatusMessage message, String acknowledgmentType) {
        super(message, acknowledgmentType);
    }

    @Override
    protected StatusAcknowledgment build(Map<String, Object> json, StatusMessage message) {
        return new StatusAcknowledgment(json, message);
    }
}
