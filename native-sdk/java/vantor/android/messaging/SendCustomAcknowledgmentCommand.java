package vantor.android.messaging;

import java.util.Map;

public final class SendCustomAcknowledgmentCommand extends SendAcknowledgmentCommand<SendCustomAcknowledgmentCommand, CustomAcknowledgment, CustomMessage> {
    public SendCustomAcknowledgmentCommand(CustomMessage message, String acknowledgmentType) {
        super(message, acknowledgmentType);
    }

    @Override
    protected CustomAcknowledgment build(Map<String, Object> json, CustomMessage message) {
        return new CustomAcknowledgment(json, message);
    }
}
