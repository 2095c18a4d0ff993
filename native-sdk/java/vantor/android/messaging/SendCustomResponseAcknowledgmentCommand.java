package vantor.android.messaging;

import java.util.Map;

public final class SendCustomResponseAcknowledgmentCommand extends SendAcknowledgmentCommand<SendCustomResponseAcknowledgmentCommand, CustomResponseAcknowledgment, CustomResponseMessage> {
    public SendCustomResponseAcknowledgmentCommand(CustomResponseMessage message, String acknowledgmentType) {
        super(message, acknowledgmentType);
    }

    @Override
    protected CustomResponseAcknowledgment build(Map<String, Object> json, CustomResponseMessage message) {
        return new CustomResponseAcknowledgment(json, message);
    }
}
