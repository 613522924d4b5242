#include "producer/ContainerProducer.h"

#include "display/ContainerView.h"

// Placeholder until the producer panel is built: the live mirror only.
ContainerProducer::ContainerProducer(QWidget *parent) : ContainerControl(parent)
{
    setDesignSize(800, 520);
    LayoutRecord r;
    r.name = QStringLiteral("ContainerView1");
    r.left = 308;
    r.top = 20;
    r.width = 472;
    r.height = 345;
    r.locks = {true, true, true, true};
    controls().add(new ContainerView, r);
}

ContainerProducer::~ContainerProducer() = default;

ContainerView *ContainerProducer::ContainerView1() const
{
    return controls().control<ContainerView>(QStringLiteral("ContainerView1"));
}

void ContainerProducer::Event_Open()
{
}
